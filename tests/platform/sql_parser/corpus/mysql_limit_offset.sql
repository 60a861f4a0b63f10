SELECT p.sku, p.price * 1.2 AS gross, IFNULL(p.note, 'none') note
FROM products p
WHERE p.price BETWEEN 10 AND 100 AND p.sku NOT LIKE 'X%'
ORDER BY p.price ASC
LIMIT 25 OFFSET 50
