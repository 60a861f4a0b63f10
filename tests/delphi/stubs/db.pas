{ Stand-in for the database unit of the names the generated units use: the dataset, field and
  data source classes with the published properties the generated forms set. Declarations only. }
unit DB;

{$mode delphi}

interface

uses
  Classes;

type
  TDataSet = class(TComponent)
  end;

  TField = class(TComponent)
  private
    FFieldName: string;
  published
    property FieldName: string read FFieldName write FFieldName;
  end;

  TStringField = class(TField)
  private
    FSize: Integer;
  published
    property Size: Integer read FSize write FSize;
  end;

  TNumericField = class(TField);
  TIntegerField = class(TNumericField);
  TSmallintField = class(TIntegerField);
  TLargeintField = class(TNumericField);
  TFloatField = class(TNumericField);
  TBCDField = class(TNumericField);
  TBooleanField = class(TField);
  TDateTimeField = class(TField);
  TDateField = class(TDateTimeField);
  TTimeField = class(TDateTimeField);
  TBlobField = class(TField);
  TMemoField = class(TBlobField);

  TDataSource = class(TComponent)
  private
    FDataSet: TDataSet;
  published
    property DataSet: TDataSet read FDataSet write FDataSet;
  end;

implementation

end.
