SELECT e.ename, d.dname, NVL(e.comm, 0) commission
FROM emp e, dept d
WHERE e.deptno = d.deptno(+)
  AND e.sal > (SELECT AVG(sal) FROM emp)
