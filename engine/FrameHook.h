#pragma once

namespace vantor {

// Something outside the engine that must run at fixed points of every frame
// (the network session: receive before the frame's updates, send at its
// end). The engine only calls it; it never needs to know what it is.
class FrameHook {
public:
    virtual ~FrameHook() = default;
    // After input, before the frame's starts, fixed steps and updates.
    virtual void beforeUpdate() {}
    // After the end-of-frame routines and destruction, before a pending
    // scene load.
    virtual void afterFrame() {}
    // While true, a window must not sleep long between frames (messages may
    // arrive at any moment and nothing else would wake it).
    virtual bool keepsLoopAwake() const { return false; }
    // A descriptor that becomes readable when the hook has input for the
    // next frame (a network session's socket), so a waiting loop can wake
    // for it; -1 when there is none.
    virtual int inputDescriptor() const { return -1; }
};

}  // namespace vantor
