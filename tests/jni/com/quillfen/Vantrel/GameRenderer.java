package com.quillfen.Vantrel;

/** The library's frame and lifecycle entries. It offers none of the optional services, such as sound or alerts. */
public final class GameRenderer {
    static native void nativeConfigure(String appPackage, String dataFolder, String statusServer, String passportServer);
    static native void nativeInit(int width, int height);
    static native void nativeStep(float seconds);
    static native void nativeTouches(int phase, float[] fingers);
    static native void nativeOnPause();
    static native void nativeOnResume();
}
