SELECT TOP 10 [o].[OrderID], [c].[Company Name] AS [Customer]
FROM [dbo].[Orders] AS [o] WITH (NOLOCK)
INNER JOIN [dbo].[Customers] [c] WITH (NOLOCK) ON [c].[CustomerID] = [o].[CustomerID]
WHERE [o].[OrderDate] >= '2020-01-01'
ORDER BY [o].[OrderDate] DESC
