SELECT FIRST (:page_size) DISTINCT s.name
FROM sales s JOIN employee e ON e.emp_no = s.sales_rep
