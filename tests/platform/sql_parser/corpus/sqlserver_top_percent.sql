SELECT DISTINCT TOP (25) PERCENT WITH TIES e.LastName, e.FirstName
FROM Northwind.dbo.Employees e
ORDER BY e.LastName
