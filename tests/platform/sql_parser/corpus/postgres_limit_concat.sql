SELECT u.login || '@' || u.domain AS address, u.created::date AS day
FROM public.users u
WHERE u.login ILIKE 'a%'
ORDER BY u.created DESC NULLS FIRST
LIMIT 20 OFFSET 40
