{ Stand-in for the forms unit: the form class with the published properties a generated form
  sets. }
unit Forms;

{$mode delphi}

interface

uses
  Classes, Controls;

type
  TForm = class(TComponent)
  private
    FCaption: string;
    FClientHeight, FClientWidth, FLeft, FTop: Integer;
  published
    property Caption: string read FCaption write FCaption;
    property ClientHeight: Integer read FClientHeight write FClientHeight;
    property ClientWidth: Integer read FClientWidth write FClientWidth;
    property Left: Integer read FLeft write FLeft;
    property Top: Integer read FTop write FTop;
  end;

implementation

end.
