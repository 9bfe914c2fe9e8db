/*
 * Publishes itself on start and switches its popup; DoubleRewardedVideo does no more than hide it.
 */
#include "game/level/double_reward_obj.h"

#include "game/level/result_page_steps.h"

namespace hauler {

void DoubleRewardObj::start() { instance.publish(*this); }
void DoubleRewardObj::Show(bool on) { showObject(Popup, on); }
void DoubleRewardObj::DoubleRewardedVideo() { showObject(Popup, false); }

}  // namespace hauler
