SELECT 12, 1.5, .5, 1e3, 2.5E-2, 0x1F, 'it''s', N'unicode', NULL FROM dual
