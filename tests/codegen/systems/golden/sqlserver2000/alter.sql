-- Ref sqlserver2000: SQL SERVER 2000 database script
SET QUOTED_IDENTIFIER ON
GO
ALTER TABLE "ADDRESS" ALTER COLUMN "CITY" varchar(30) NOT NULL
GO
ALTER TABLE "Customer" ALTER COLUMN "EMAIL" varchar(80) NULL
GO
DECLARE @dalvo_default sysname, @dalvo_statement nvarchar(400)
SELECT @dalvo_default = o.name FROM sysobjects o, syscolumns c, sysobjects t
 WHERE o.id = c.cdefault AND c.id = t.id AND t.name = N'DEFAULTS' AND c.name = N'D_BARE' AND t.uid = USER_ID()
IF @dalvo_default IS NOT NULL
BEGIN
  SET @dalvo_statement = N'ALTER TABLE "DEFAULTS" DROP CONSTRAINT ' + QUOTENAME(@dalvo_default, N'"')
  EXEC (@dalvo_statement)
END
GO
ALTER TABLE "DEFAULTS" DROP COLUMN "D_BARE"
GO
ALTER TABLE "NOTE" ADD "SUBJECT" varchar(40) NULL
GO
CREATE INDEX "IX_NOTE_SUBJECT" ON "NOTE" ("SUBJECT")
GO
DROP INDEX "ORDER"."IX_ORDER_STATUS"
GO
ALTER TABLE "ORDER" ALTER COLUMN "AMOUNT" decimal(12,2) NULL
GO
DECLARE @dalvo_default sysname, @dalvo_statement nvarchar(400)
SELECT @dalvo_default = o.name FROM sysobjects o, syscolumns c, sysobjects t
 WHERE o.id = c.cdefault AND c.id = t.id AND t.name = N'ORDER_LINE' AND c.name = N'QTY' AND t.uid = USER_ID()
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
IF EXISTS (SELECT 1 FROM sysobjects WHERE name = N'OLD_LOG' AND type IN ('U') AND uid = USER_ID())
  DROP TABLE "OLD_LOG"
GO
