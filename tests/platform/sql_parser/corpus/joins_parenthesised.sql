SELECT a.x, b.y, c.z
FROM (a INNER JOIN b ON a.id = b.a_id)
     RIGHT OUTER JOIN c ON c.b_id = b.id
     FULL JOIN d ON d.id = c.d_id
     CROSS JOIN e
     NATURAL JOIN f
