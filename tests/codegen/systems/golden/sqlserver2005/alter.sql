-- Ref sqlserver2005: SQL SERVER 2005 database script
SET QUOTED_IDENTIFIER ON
GO
ALTER TABLE "ADDRESS" ALTER COLUMN "CITY" varchar(30) NOT NULL
GO
ALTER TABLE "Customer" ALTER COLUMN "EMAIL" varchar(80) NULL
GO
DECLARE @dalvo_default sysname, @dalvo_statement nvarchar(400)
SELECT @dalvo_default = d.name FROM sys.default_constraints d
  JOIN sys.columns c ON c.object_id = d.parent_object_id AND c.column_id = d.parent_column_id
  JOIN sys.objects t ON t.object_id = d.parent_object_id
 WHERE t.name = N'DEFAULTS' AND c.name = N'D_BARE' AND t.schema_id = SCHEMA_ID()
IF @dalvo_default IS NOT NULL
BEGIN
  SET @dalvo_statement = N'ALTER TABLE "DEFAULTS" DROP CONSTRAINT ' + QUOTENAME(@dalvo_default, N'"')
  EXEC (@dalvo_statement)
END
GO
ALTER TABLE "DEFAULTS" DROP COLUMN "D_BARE"
GO
ALTER TABLE "NOTE" DROP CONSTRAINT "FK_NOTE_CUSTOMER"
GO
ALTER TABLE "NOTE" ADD "SUBJECT" varchar(40) NULL
GO
CREATE INDEX "IX_NOTE_SUBJECT" ON "NOTE" ("SUBJECT")
GO
DROP INDEX "IX_ORDER_STATUS" ON "ORDER"
GO
ALTER TABLE "ORDER" ALTER COLUMN "AMOUNT" decimal(12,2) NULL
GO
DECLARE @dalvo_default sysname, @dalvo_statement nvarchar(400)
SELECT @dalvo_default = d.name FROM sys.default_constraints d
  JOIN sys.columns c ON c.object_id = d.parent_object_id AND c.column_id = d.parent_column_id
  JOIN sys.objects t ON t.object_id = d.parent_object_id
 WHERE t.name = N'ORDER_LINE' AND c.name = N'QTY' AND t.schema_id = SCHEMA_ID()
IF @dalvo_default IS NOT NULL
BEGIN
  SET @dalvo_statement = N'ALTER TABLE "ORDER_LINE" DROP CONSTRAINT ' + QUOTENAME(@dalvo_default, N'"')
  EXEC (@dalvo_statement)
END
GO
ALTER TABLE "ORDER_LINE" ADD DEFAULT 2 FOR "QTY"
GO
ALTER TABLE "ORDER_LINE" ADD CONSTRAINT "CK_QTY" CHECK (QTY < 10000)
GO
CREATE TABLE "TAG" (
  "ID" int NOT NULL,
  "LABEL" varchar(20) NOT NULL,
  CONSTRAINT "PK_TAG" PRIMARY KEY ("ID")
)
GO
IF EXISTS (SELECT 1 FROM sys.objects WHERE name = N'OLD_LOG' AND type IN ('U') AND schema_id = SCHEMA_ID())
  DROP TABLE "OLD_LOG"
GO
ALTER TABLE "NOTE" ADD CONSTRAINT "FK_NOTE_CUSTOMER" FOREIGN KEY ("CUSTOMER_ID") REFERENCES "Customer" ("ID") ON DELETE CASCADE
GO
