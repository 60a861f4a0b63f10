SELECT FullName = e.FirstName + N' ' + e.LastName,
       Years = DATEDIFF(year, e.HireDate, GETDATE()),
       e.Title
FROM dbo.Employees e
WHERE e.ReportsTo IS NULL
