SELECT CAST(o.total AS numeric(12, 2)) AS total, EXTRACT(YEAR FROM o.placed) AS year,
       SUBSTRING(o.code FROM 1 FOR 3) AS prefix, TRIM(BOTH ' ' FROM o.note) note
FROM orders o
