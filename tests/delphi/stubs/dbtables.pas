{ Stand-in for the unit of the table and query datasets the generated units use. }
unit DBTables;

{$mode delphi}

interface

uses
  Classes, DB;

type
  TDBDataSet = class(TDataSet)
  private
    FDatabaseName: string;
  published
    property DatabaseName: string read FDatabaseName write FDatabaseName;
  end;

  TTable = class(TDBDataSet)
  private
    FTableName: string;
  published
    property TableName: string read FTableName write FTableName;
  end;

  TQuery = class(TDBDataSet)
  private
    FSQL: TStrings;
  published
    property SQL: TStrings read FSQL write FSQL;
  end;

implementation

end.
