#pragma once
// tDetailSourceLink: what the master-detail browser tells the detail data source beyond the
// relation operations every data source answers (tDalvoBrowserClient). The detail source follows
// the current row of a master grid: the browser names that grid and its source once, at
// construction, so that the detail can take the master row's key values (a new detail row starts
// with them). After a drill-down step the master source has taken the detail's descriptor, and
// the detail half needs one of its own again: the detail source makes it, since only it knows
// the connection its rows come from.
//
// A data source that is used as a detail implements this next to its client base; the browser
// finds it by a cross-cast and works without it (no master settings, the descriptor kept).

class tBrowser;
class tDalvoBrowserClient;
class tTableDescr;

class tDetailSourceLink {
 public:
  virtual ~tDetailSourceLink() = default;
  // The grid whose current row the detail follows and that grid's source; neither is counted
  // (the browser that set them outlives its use of the detail). Null clears them.
  virtual void SetMaster(tBrowser* masterGrid, tDalvoBrowserClient* masterSource) = 0;
  // A new descriptor of the detail's kind over the same database, for the detail half once the
  // master has taken the detail's own; the caller takes the first reference. Null: none can be
  // made, and the detail keeps the descriptor it has.
  virtual tTableDescr* NewDetailDescriptor() = 0;
};
