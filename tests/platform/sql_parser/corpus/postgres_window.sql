SELECT s.region, s.amount,
       SUM(s.amount) OVER (PARTITION BY s.region ORDER BY s.day ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW) AS running
FROM sales s
