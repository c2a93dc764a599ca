#pragma once
// The device's vibrator. Headless runs and tests have none: each call is recorded (count, time
// and length of the last) and logged, so a run can be checked for it.
namespace eng {

struct Handheld {
    // The platform's default vibration.
    static void vibrate();
    static void vibrate(int milliseconds);

    static int vibrationCount();
    // Real seconds since start-up of the last call; -1 before the first.
    static double lastVibrationTime();
    static int lastVibrationMilliseconds();
};

}  // namespace eng
