/*
 * Compares each draw with what the same name drew in earlier frames and picks the cheapest plan
 * that still gives the right pixels. Begin resets the frame's tally, Add files one entry per draw
 * into vectors that share the Add index, and End judges the tally and marks which entries the kept
 * image holds. The tracks outlive the frame and carry membership from one to the next, so the
 * calls must run Begin, Adds, End.
 */
#include "platform/gl/still_layer.h"

#include <iterator>

namespace engine::gl {

// Tracks keep counting while disabled, so draws that stayed still can enter an image at the first
// End after enabling again.
void StillLayer::SetEnabled(bool enabled) {
    _enabled = enabled;
    if (!enabled) Drop();
}

void StillLayer::Drop() {
    Forget();
}

void StillLayer::Begin(const StillView& view) {
    ++_frame;
    // Frames count from 1, so 0 means no view yet: without that test a first view equal to the
    // default one would get no start frame.
    if (!(view == _view) || _viewSince == 0) {
        _view = view;
        _viewSince = _frame;
    }
    _membersSeen = 0;
    _settledOutside = 0;
    _memberChanged = false;
    _lost = false;
    _changed.clear();
    _settled.clear();
    _member.clear();
    _joining.clear();
    _triangles.clear();
    _tracks.clear();
}

void StillLayer::Add(const void* who, const StillDraw& draw, int triangles) {
    Track& t = _byWho[who];
    // A name drawn twice in one frame holds no single pose: it never counts as still.
    const bool twice = t.seen == _frame;
    t.seen = _frame;
    const bool same = !twice && t.since != 0 && t.draw == draw;
    if (!same) {
        if (t.member) {
            _memberChanged = true;
            if (twice)
                _lost = true;  // no single pose to say where it was
            else
                _changed.push_back({_settled.size(), t.draw});
        }
        t.draw = draw;
        t.since = _frame;
    } else if (t.member) {
        ++_membersSeen;
    }
    // A draw last changed in frame 5 settles in frame 35.
    const bool settled = same && _frame - t.since >= kSettleFrames;
    if (settled && !t.member) _settledOutside += triangles;
    _settled.push_back(settled);
    _member.push_back(same && t.member);
    _joining.push_back(false);
    _triangles.push_back(triangles);
    _tracks.push_back(&t);
}

StillLayer::Plan StillLayer::End() {
    Plan plan = Plan::DrawAll;
    // Members either matched or went into the changed list; a shortfall means one was not drawn,
    // and its pixels are still in the image.
    if (_haveImage && _membersSeen + static_cast<int>(_changed.size()) != _members) _lost = true;
    const bool valid =
        _enabled && _haveImage && _view == _imageView && !_memberChanged && _membersSeen == _members;
    const bool refresh = _settledOutside > 0 && _frame - _builtAt >= kRefreshFrames;
    if (valid && !refresh) {
        plan = Plan::UseImage;
    } else if (valid) {
        // Their pixels are the same drawn on top of the image as with it: no need to redo what it holds.
        for (size_t i = 0; i < _settled.size(); ++i) {
            if (!_settled[i] || _member[i]) continue;
            _member[i] = _joining[i] = true;
            _tracks[i]->member = true;
            ++_members;
            _keptTriangles += _triangles[i];
        }
        _builtAt = _frame;
        plan = Plan::Extend;
    } else {
        Forget();
        // Forget clears the tracks only; this frame's copies from Add must go too, or InImage
        // would report draws of the dropped image.
        for (size_t i = 0; i < _member.size(); ++i) _member[i] = false;
        if (_enabled && _frame - _viewSince >= kSettleFrames) {
            for (size_t i = 0; i < _settled.size(); ++i) {
                if (!_settled[i]) continue;
                _member[i] = true;
                _tracks[i]->member = true;
                ++_members;
                _keptTriangles += _triangles[i];
            }
            if (_members > 0) {
                _haveImage = true;
                _imageView = _view;
                _builtAt = _frame;
                plan = Plan::Rebuild;
            }
        }
    }
    // Comes last because erasing tracks leaves pointers in the frame's list dangling.
    if (_frame % 60 == 0) Sweep();
    return plan;
}

void StillLayer::Forget() {
    for (auto& entry : _byWho) entry.second.member = false;
    _haveImage = false;
    _members = 0;
    _keptTriangles = 0;
}

// Names not drawn this frame are gone (destroyed, hidden or turned transparent).
void StillLayer::Sweep() {
    for (auto it = _byWho.begin(); it != _byWho.end();)
        it = it->second.seen == _frame ? std::next(it) : _byWho.erase(it);
}

}  // namespace engine::gl
