-- the monthly report
SELECT /* keys */ m.id, -- first the key
       m.amount /* then the amount */
FROM monthly m -- the table
/* only the open
   ones */
WHERE m.closed = 0 -- end
