SELECT c.name,
       (SELECT COUNT(*) FROM orders o WHERE o.customer_id = c.id) AS orders,
       (SELECT MAX(o.total) FROM orders o WHERE o.customer_id = c.id) AS biggest
FROM customers c
