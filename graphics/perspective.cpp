/*
 * Maps between the part of a diagram that is shown and the same area at the current scale, and
 * keeps clients and followers in step with it. A client's SetPerspective takes the counted hold
 * and enters the client in the perspective's list; RemoveClient undoes both by calling back with
 * null. SetViewRect and SetShownRect each derive one rectangle from the other, clamp it to the
 * extent plus margins, then notify clients before followers. Notification can be switched off
 * through notify_, which FollowPerspective uses to merge several changes into one.
 */
#include "graphics/perspective.h"

#include "graphics/rect_ops.h"

tPerspectiveClient::tPerspectiveClient(tPerspective* perspective) {
  SetPerspective(perspective);
}

tPerspectiveClient::~tPerspectiveClient() {
  // The perspective's list holds only a plain pointer to this client, so the entry must go before
  // the client does.
  Detach();
}

void tPerspectiveClient::SetPerspective(tPerspective* perspective) {
  if (perspective == perspective_) return;
  tPerspective* old = perspective_;
  if (perspective == nullptr) {
    perspective_ = nullptr;
    if (old != nullptr) old->Release();
    return;
  }
  if (old != nullptr) old->RemoveClient(this);  // calls back with null, which drops the hold
  // Still set only when the old perspective did not list this client and so never called back; the
  // hold is then dropped here.
  if (perspective_ != nullptr) {
    perspective_->Release();
    perspective_ = nullptr;
  }
  perspective->AddRef();
  perspective_ = perspective;
  perspective->AddClient(this);
}

void tPerspectiveClient::Detach() {
  // RemoveClient normally clears perspective_ through its callback. The second test covers a
  // perspective that had no entry for this client.
  if (perspective_ != nullptr) perspective_->RemoveClient(this);
  if (perspective_ != nullptr) {
    tPerspective* old = perspective_;
    perspective_ = nullptr;
    old->Release();
  }
}

tPerspective::tPerspective(const tRect& extent, const tRect& viewRect)
    : extent_(extent),
      view_(viewRect),
      shown_(viewRect),
      clients_(new tCollectOf<tPerspectiveClientX>),
      followers_(new tCollectOf<tPerspective>) {
  clients_->AddRef();
  followers_->AddRef();
}

tPerspective::~tPerspective() {
  followers_->Release();
  clients_->Release();
}

void tPerspective::Cleanup() {
  while (clients_->Count() > 0) {
    tPerspectiveClient* client = clients_->At(1)->client;
    const int32_t before = clients_->Count();
    RemoveClient(client);
    // Guarantees progress: if RemoveClient left the list as long as it was, the entry is dropped
    // directly and the loop still ends.
    if (clients_->Count() == before) clients_->RemoveAt(1);
  }
  tClassX::Cleanup();
}

void tPerspective::AddClient(tPerspectiveClient* client) {
  // Lists the client only; the counted hold is the client's own, taken by SetPerspective just
  // before this call.
  if (client != nullptr) clients_->Add(new tPerspectiveClientX(client));
}

void tPerspective::RemoveClient(tPerspectiveClient* client) {
  for (int32_t index = 1; index <= clients_->Count(); ++index) {
    if (clients_->At(index)->client != client) continue;
    // The callback below releases the client's hold, which may be the last one, so a temporary
    // reference keeps this object alive until the return.
    tRef<tPerspective> hold(RefCount() > 0 ? this : nullptr);  // none during the clean-up
    clients_->RemoveAt(index);
    client->SetPerspective(nullptr);
    return;
  }
}

void tPerspective::AddFollower(tPerspective* perspective) {
  if (perspective != nullptr && perspective != this && followers_->IndexOf(perspective) == 0)
    followers_->Add(perspective);
}

void tPerspective::RemoveFollower(tPerspective* perspective) {
  const int32_t index = followers_->IndexOf(perspective);
  if (index != 0) followers_->RemoveAt(index);
}

void tPerspective::GetXScale(int32_t& numerator, int32_t& denominator) const {
  numerator = scale_.xNumerator;
  denominator = scale_.xDenominator;
}

void tPerspective::GetYScale(int32_t& numerator, int32_t& denominator) const {
  numerator = scale_.yNumerator;
  denominator = scale_.yDenominator;
}

namespace {

// size x numerator / denominator, a zero denominator taken as 1.
int32_t scaled(int32_t size, int32_t numerator, int32_t denominator) {
  // The product is formed in 64 bits and the result clamped, so large sizes cannot overflow.
  // Division truncates: 5 at 1/2 gives 2.
  return clamp_to_int32(int64_t{size} * numerator / (denominator != 0 ? denominator : 1));
}

tRect scale_about_centre(const tRect& r, int32_t xNum, int32_t xDen, int32_t yNum, int32_t yDen) {
  const int32_t width = scaled(r.width, xNum, xDen);
  const int32_t height = scaled(r.height, yNum, yDen);
  // Half the size difference moves the origin, which keeps the centre. At 2/1, {100, 100, 200,
  // 100} becomes {0, 50, 400, 200}, and UnscaleRect turns that back.
  return {clamp_to_int32(r.x + (int64_t{r.width} - width) / 2),
          clamp_to_int32(r.y + (int64_t{r.height} - height) / 2), width, height};
}

}  // namespace

tRect tPerspective::ScaleRect(const tRect& shown) const {
  return scale_about_centre(shown, scale_.xNumerator, scale_.xDenominator, scale_.yNumerator,
                            scale_.yDenominator);
}

tRect tPerspective::UnscaleRect(const tRect& view) const {
  return scale_about_centre(view, scale_.xDenominator, scale_.xNumerator, scale_.yDenominator,
                            scale_.yNumerator);
}

bool tPerspective::ClampToExtent(tRect& rect) const {
  const int64_t left = int64_t{extent_.x} - margins_.x;
  const int64_t top = int64_t{extent_.y} - margins_.y;
  // In margins_, width and height are the right and bottom margins, not sizes.
  const int64_t right = rect_right(extent_) + margins_.width;
  const int64_t bottom = rect_bottom(extent_) + margins_.height;
  if (rect.x >= left && rect.y >= top && rect_right(rect) <= right && rect_bottom(rect) <= bottom)
    return false;
  if (rect.x < left)
    rect.x = clamp_to_int32(left);
  else if (rect_right(rect) > right)
    rect.x = clamp_to_int32(right - rect.width + 1);
  // Each axis moves by one edge only. A rectangle larger than the allowed area therefore still
  // sticks out and yields true again on a further call, so never loop until false.
  if (rect.y < top)
    rect.y = clamp_to_int32(top);
  else if (rect_bottom(rect) > bottom)
    rect.y = clamp_to_int32(bottom - rect.height + 1);
  return true;
}

void tPerspective::SetViewRect(const tRect& viewRect) {
  tRect shown = UnscaleRect(viewRect);
  // A moved rectangle no longer matches viewRect, so SetShownRect derives the view afresh and does
  // the notifying. Otherwise viewRect is stored exactly as given, without a rounding trip through
  // the scale.
  if (ClampToExtent(shown)) {
    SetShownRect(shown);
    return;
  }
  view_ = viewRect;
  shown_ = shown;
  if (notify_) {
    NotifyClients();
    NotifyFollowers();
  }
}

void tPerspective::SetShownRect(const tRect& shown) {
  tRect clamped = shown;
  ClampToExtent(clamped);
  shown_ = clamped;
  view_ = ScaleRect(clamped);
  if (notify_) {
    NotifyClients();
    NotifyFollowers();
  }
}

void tPerspective::SetExtent(const tRect& extent) {
  extent_ = extent;
  // Followers are not told, since FollowPerspective copies the view rectangle and the scale but no
  // extent.
  if (notify_) NotifyClients();
}

void tPerspective::NotifyClients() {
  tCollIterOf<tPerspectiveClientX> clients(clients_);
  while (tPerspectiveClientX* holder = clients.Next()) holder->client->OnPerspectiveChanged();
}

void tPerspective::NotifyFollowers() {
  tCollIterOf<tPerspective> followers(followers_);
  while (tPerspective* follower = followers.Next()) follower->FollowPerspective(this);
}

void tPerspective::FollowPerspective(tPerspective* other) {
  const bool notify = notify_;
  // Silences the setters below so that clients hear of one finished change. The former value is
  // put back, so a perspective already silenced stays silent.
  notify_ = false;
  SetViewRect(other->view_);
  SetZoomX(other->scale_.xNumerator, other->scale_.xDenominator);
  SetZoomY(other->scale_.yNumerator, other->scale_.yDenominator);
  notify_ = notify;
  if (notify_) NotifyClients();
}
