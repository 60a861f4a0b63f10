*-- DALVO RI BEGIN
* Referential integrity of the container's tables, made by the generator: the next
* generation replaces everything between this line and the end marker.
PROCEDURE dv_rid_CUSTOMER
* Delete rules of the relationships whose parent is CUSTOMER.
LOCAL lnArea, llOk, luKey1
lnArea = SELECT()
llOk = .T.
* FK_ORDCUST: restrict
luKey1 = CUST_NO
IF llOk
   SELECT 0
   USE ORDERS AGAIN SHARED
   LOCATE FOR CUST_NO == luKey1 AND !DELETED()
   llOk = !FOUND()
   USE
   SELECT (lnArea)
ENDIF
* FK_NOTCUST: set null
luKey1 = CUST_NO
IF llOk
   SELECT 0
   USE NOTE AGAIN SHARED
   REPLACE ALL CUST_NO WITH .NULL. FOR CUST_NO == luKey1 AND !DELETED()
   USE
   SELECT (lnArea)
ENDIF
RETURN llOk
ENDPROC

PROCEDURE dv_riu_CUSTOMER
* Update rules of the relationships of CUSTOMER.
LOCAL lnArea, llOk, luKey1, luOld1
lnArea = SELECT()
llOk = .T.
* FK_ORDCUST: cascade of a changed key
luKey1 = CUST_NO
luOld1 = OLDVAL("CUST_NO")
IF llOk AND !(luKey1 == luOld1)
   SELECT 0
   USE ORDERS AGAIN SHARED
   REPLACE ALL CUST_NO WITH luKey1 FOR CUST_NO == luOld1 AND !DELETED()
   USE
   SELECT (lnArea)
ENDIF
RETURN llOk
ENDPROC

PROCEDURE dv_rid_ORDERS
* Delete rules of the relationships whose parent is ORDERS.
LOCAL lnArea, llOk, luKey1
lnArea = SELECT()
llOk = .T.
* FK_LINEORD: cascade
luKey1 = ORDER_NO
IF llOk
   SELECT 0
   USE LINES AGAIN SHARED
   DELETE ALL FOR ORDER_NO == luKey1 AND !DELETED()
   USE
   SELECT (lnArea)
ENDIF
RETURN llOk
ENDPROC

PROCEDURE dv_riu_ORDERS
* Update rules of the relationships of ORDERS.
LOCAL lnArea, llOk, luKey1, luOld1
lnArea = SELECT()
llOk = .T.
* FK_LINEORD: restrict of a changed key
luKey1 = ORDER_NO
luOld1 = OLDVAL("ORDER_NO")
IF llOk AND !(luKey1 == luOld1)
   SELECT 0
   USE LINES AGAIN SHARED
   LOCATE FOR ORDER_NO == luOld1 AND !DELETED()
   llOk = !FOUND()
   USE
   SELECT (lnArea)
ENDIF
* FK_ORDCUST: the parent must exist
luKey1 = CUST_NO
IF llOk AND !(ISNULL(CUST_NO))
   SELECT 0
   USE CUSTOMER AGAIN SHARED
   LOCATE FOR CUST_NO == luKey1 AND !DELETED()
   llOk = FOUND()
   USE
   SELECT (lnArea)
ENDIF
RETURN llOk
ENDPROC

PROCEDURE dv_rii_ORDERS
* Insert rules of the relationships whose child is ORDERS.
LOCAL lnArea, llOk, luKey1
lnArea = SELECT()
llOk = .T.
* FK_ORDCUST: the parent must exist
luKey1 = CUST_NO
IF llOk AND !(ISNULL(CUST_NO))
   SELECT 0
   USE CUSTOMER AGAIN SHARED
   LOCATE FOR CUST_NO == luKey1 AND !DELETED()
   llOk = FOUND()
   USE
   SELECT (lnArea)
ENDIF
RETURN llOk
ENDPROC

PROCEDURE dv_riu_LINES
* Update rules of the relationships of LINES.
LOCAL lnArea, llOk, luKey1, luOld1
lnArea = SELECT()
llOk = .T.
* FK_LINEORD: the parent must exist
luKey1 = ORDER_NO
IF llOk AND !(ISNULL(ORDER_NO))
   SELECT 0
   USE ORDERS AGAIN SHARED
   LOCATE FOR ORDER_NO == luKey1 AND !DELETED()
   llOk = FOUND()
   USE
   SELECT (lnArea)
ENDIF
RETURN llOk
ENDPROC

PROCEDURE dv_rii_LINES
* Insert rules of the relationships whose child is LINES.
LOCAL lnArea, llOk, luKey1
lnArea = SELECT()
llOk = .T.
* FK_LINEORD: the parent must exist
luKey1 = ORDER_NO
IF llOk AND !(ISNULL(ORDER_NO))
   SELECT 0
   USE ORDERS AGAIN SHARED
   LOCATE FOR ORDER_NO == luKey1 AND !DELETED()
   llOk = FOUND()
   USE
   SELECT (lnArea)
ENDIF
RETURN llOk
ENDPROC

*-- DALVO RI END
