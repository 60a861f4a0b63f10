SELECT cu.company, orders.order_date ;
FROM tastrade!customer cu INNER JOIN tastrade!orders ;
  ON cu.customer_id = orders.customer_id
