package com.quillfen.Vantrel.GameMain;

import java.util.ArrayList;
import java.util.List;

/** Stands in for the activity of channel "91" and records what it is told. It lacks getisHasLogo on purpose. */
public final class ChannelActivity {
    public static final List<String> heard = new ArrayList<>();

    public static String getDeviceID() { return "机\uD83D\uDE00"; }
    public static String getVersionCode() { return "12"; }
    public static String getChannelType() { return "91"; }
    public static String getisOfficialLogin() { return "strue"; }
    public static String getChannelID() { return "100"; }

    public static void RunCustomeMethod(String command) { heard.add(command); }
    public static void setMusicTrue() { heard.add("music on"); }
    public static void setMusicFalse() { heard.add("music off"); }
}
