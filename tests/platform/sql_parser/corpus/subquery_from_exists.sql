SELECT t.region, t.total
FROM (SELECT r.name AS region, SUM(s.amount) AS total
      FROM regions r JOIN sales s USING (region_id)
      GROUP BY r.name) AS t
WHERE EXISTS (SELECT 1 FROM targets g WHERE g.region = t.region AND g.amount < t.total)
  AND t.region NOT IN (SELECT x.name FROM excluded x)
