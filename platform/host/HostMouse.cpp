/*
 * Answers IsStillDown from a queue of steps filled by Press, MoveTo and Release; each poll spends
 * one step, and a false answer also clears the button, the script and the watcher.
 */
#include "HostMouse.h"

namespace standin {

void HostMouse::Drag(MousePoint at, const std::vector<MousePoint>& moves) {
    Press(at);
    for (const MousePoint& point : moves) {
        MoveTo(point);
    }
    Release();
}

void HostMouse::Press(MousePoint at) {
    // Press drops the watcher, so WatchPolls must be called after Press.
    m_script.clear();
    m_watcher = nullptr;
    m_position = at;
    m_down = true;
}

void HostMouse::MoveTo(MousePoint to) {
    m_script.push_back(Step{false, to});
}

void HostMouse::Release() {
    m_script.push_back(Step{true, MousePoint{0, 0}});
}

bool HostMouse::IsStillDown() {
    ++m_polls;
    if (!m_down || m_script.empty()) {
        m_down = false;
        m_watcher = nullptr;
        return false;
    }
    if (m_watcher) {
        m_watcher();
    }
    const Step step = m_script.front();
    m_script.pop_front();
    if (step.release) {
        m_down = false;
        m_script.clear();
        m_watcher = nullptr;
        return false;
    }
    m_position = step.to;
    return true;
}

} // namespace standin
