/*
 * Turns the component's fields into a path tween on each Play and passes its completion on as
 * onComplete.
 */
#include "engine/motion/TweenPathAnimation.h"

#include "engine/scene/Ref.h"

void TweenPathAnimation::Start() {
    if (playOnStart) Play();
}

void TweenPathAnimation::Play() {
    // Ends a flight still under way, so a restart leaves one tween driving the object; the
    // cancelled one raises no onComplete.
    tween_.Cancel();
    // The tween outlives nothing but its object; this component may go first.
    Ref<TweenPathAnimation> self(this);
    tween_ = Tween::MovePath(gameObject(), points, duration)
                 .SetEase(ease)
                 .SetDelay(delay)
                 .SetOrientToPath(orientToPath)
                 .SetIgnoreTimeScale(ignoreTimeScale)
                 .OnComplete([self] {
                     if (TweenPathAnimation* me = self.get()) me->onComplete.Invoke();
                 });
}

void TweenPathAnimation::Stop() { tween_.Cancel(); }
