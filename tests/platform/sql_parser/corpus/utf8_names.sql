SELECT k.näme, k."Straße" AS straße, k.größe
FROM kunden k
