SELECT total = oi.quantity * oi.unit_price, oi.order_id
FROM tastrade!order_line_items oi
WHERE oi.order_date >= {^2004-01-01}
