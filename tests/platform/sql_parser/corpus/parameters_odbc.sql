SELECT {fn UCASE(c.name)} AS upper_name, c.id
FROM customers c
WHERE c.created > {d '2001-01-01'} AND c.region = ? AND c.owner = :owner AND c.team = @team
