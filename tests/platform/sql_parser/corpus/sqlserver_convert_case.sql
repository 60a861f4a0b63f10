SELECT o.OrderID,
       CONVERT(varchar(10), o.OrderDate, 120) AS Day,
       CASE WHEN o.Freight > 100 THEN 'heavy' WHEN o.Freight > 10 THEN 'normal' ELSE 'light' END AS Class
FROM Orders o
CROSS APPLY (SELECT TOP 1 d.ProductID FROM [Order Details] d WHERE d.OrderID = o.OrderID) AS first_line
