/*
 * Answers role questions through the session the object belongs to, false without one, and has
 * that session forget the object when it is destroyed.
 */
#include "net/NetworkIdentity.h"

#include "engine/GameObject.h"
#include "net/NetworkBehaviour.h"
#include "net/Session.h"

namespace vantor {

bool NetworkIdentity::isServer() const { return session_ && session_->isServerActive(); }

bool NetworkIdentity::isClient() const { return session_ && session_->isClientActive(); }

std::vector<NetworkBehaviour*> NetworkIdentity::behaviours() const {
    return gameObject().getComponents<NetworkBehaviour>();
}

void NetworkIdentity::onDestroy() {
    if (session_) session_->forget(*this);
}

}  // namespace vantor
