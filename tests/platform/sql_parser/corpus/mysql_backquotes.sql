SELECT `c`.`id`, `c`.`first name` AS `name`, COUNT(`o`.`id`) AS order_count
FROM `shop`.`customers` `c`
LEFT JOIN `shop`.`orders` `o` ON `o`.`customer_id` = `c`.`id`
WHERE `c`.`active` = 1
GROUP BY `c`.`id`, `c`.`first name`
ORDER BY order_count DESC
LIMIT 10, 20;
