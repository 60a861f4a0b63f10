SELECT o.id FROM orders o WITH (NOLOCK, READPAST) LEFT JOIN lines l WITH (NOLOCK) ON l.order_id = o.id
