SELECT -a.price * (1 + a.tax / 100) % 7 AS odd, ~a.flags & 4 AS bit, +a.qty
FROM articles a
WHERE a.price * a.qty - 10 >= ALL (SELECT b.upper_limit FROM bounds b)
  AND (a.kind = 'x' OR a.kind <> 'y' AND a.kind != 'z')
  AND a.name LIKE 'A\_%' ESCAPE '\'
  AND a.code IS NOT DISTINCT FROM a.old_code
