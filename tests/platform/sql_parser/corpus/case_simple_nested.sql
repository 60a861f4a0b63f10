SELECT p.id,
       CASE p.status WHEN 1 THEN 'new' WHEN 2 THEN CASE WHEN p.paid = 1 THEN 'paid' ELSE 'due' END ELSE '?' END AS state,
       COUNT(DISTINCT p.owner) owners
FROM projects p
GROUP BY p.id, p.status, p.paid
HAVING COUNT(DISTINCT p.owner) > 1 OR NOT p.status = 3
