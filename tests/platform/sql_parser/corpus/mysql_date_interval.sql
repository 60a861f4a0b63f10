SELECT o.id, DATE_FORMAT(o.created, '%Y-%m') AS month
FROM orders o
WHERE o.created > NOW() - INTERVAL 30 DAY
  AND o.status IN ('open', 'paid')
