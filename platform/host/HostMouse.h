// The stand-in's mouse, played from a script: a press at a point, moves, a release. Each question
// whether the button is still down takes the next step of the script; the answer is no once the
// script reaches its release or its end, so every loop that polls the mouse ends.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

namespace standin {

struct MousePoint {
    int32_t x;
    int32_t y;
};

class HostMouse {
public:
    // A whole drag: Press at the point, MoveTo each of moves, Release.
    void Drag(MousePoint at, const std::vector<MousePoint>& moves);
    // Replaces what is left of the script: the button goes down at the point.
    void Press(MousePoint at);
    // The mouse moves there with the button held (after a Press of the script).
    void MoveTo(MousePoint to);
    // The button comes up at the point where the mouse last was.
    void Release();
    // Runs at each poll of the script's press, before the step is taken, until the button comes
    // up or the next Press: a script watches with it what the tool shows while the mouse is
    // held. Null stops watching.
    void WatchPolls(std::function<void()> watcher) { m_watcher = std::move(watcher); }

    // Takes the next step: true with the mouse at the next point, false (button up) at the
    // release or when the script has ended.
    bool IsStillDown();
    MousePoint Position() const { return m_position; }
    bool ButtonDown() const { return m_down; }
    // How many polls have answered so far; tests use it to see that a loop ended.
    int Polls() const { return m_polls; }

private:
    struct Step {
        bool release;
        MousePoint to;
    };
    std::deque<Step> m_script;
    std::function<void()> m_watcher;
    MousePoint m_position{0, 0};
    bool m_down = false;
    int m_polls = 0;
};

} // namespace standin
