SELECT id, name, 'customer' AS kind FROM customers
UNION ALL
SELECT id, name, 'supplier' FROM suppliers
UNION
(SELECT id, name, 'staff' FROM staff)
ORDER BY 2
