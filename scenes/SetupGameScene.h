#pragma once

namespace vantor {

class Scene;

// The scene "SetupGame": shows who calls trump in the coming round, then
// loads "Game". The caller's name is the text "TrumpCallerText"; the
// SelectTrumpCaller sits on the object "SelectTrumpCaller".
class SetupGameScene {
public:
    static void build(Scene& scene);
};

}  // namespace vantor
