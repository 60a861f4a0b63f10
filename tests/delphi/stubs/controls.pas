{ Stand-in for the controls unit that a form's unit names. }
unit Controls;

{$mode delphi}

interface

uses
  Classes;

type
  TControl = class(TComponent)
  end;

implementation

end.
