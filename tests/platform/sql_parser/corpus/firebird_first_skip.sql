SELECT FIRST 10 SKIP 20 c.cust_no, c.customer || ' (' || c.city || ')' AS label
FROM customer c
WHERE c.on_hold IS NULL
ORDER BY c.customer
