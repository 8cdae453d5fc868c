/*
 * Ties one target to this component's enable and disable callbacks, tolerating an empty reference.
 */
#include "game/decor/CopyActive.h"

void CopyActive::OnEnable() {
    if (target) target->SetActive(Same);
}

void CopyActive::OnDisable() {
    if (target) Destroy(target.get());
}
