SELECT DISTINCT ON (o.customer_id) o.customer_id, o.placed_at
FROM orders AS o
ORDER BY o.customer_id, o.placed_at DESC
