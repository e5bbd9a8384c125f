package com.quillfen.Vantrel;

import com.quillfen.Vantrel.GameMain.ChannelActivity;
import java.io.BufferedReader;
import java.io.IOException;
import java.io.InputStreamReader;
import java.net.InetAddress;
import java.net.ServerSocket;
import java.net.Socket;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Comparator;
import java.util.List;
import java.util.stream.Stream;

/** Starts the game as the app would, and checks what crosses the bridge in both directions. */
public final class Vantrel {
    static native void RunCoutem(String command);

    public static void main(String[] arguments) throws Exception {
        System.load(arguments[0]);
        try (ServerSocket server = new ServerSocket(0, 1, InetAddress.getLoopbackAddress())) {
            String address = "127.0.0.1:" + server.getLocalPort();
            Path data = Files.createTempDirectory(Path.of("."), "data");
            Runtime.getRuntime().addShutdownHook(new Thread(() -> removeAll(data)));
            GameRenderer.nativeConfigure(arguments[1], data.toString(), address, address);
            // The activity has no getisHasLogo: had its lookup left an exception behind, nativeInit would throw.
            GameRenderer.nativeInit(1280, 720);
            GameRenderer.nativeInit(1, 1);
            GameRenderer.nativeTouches(0, new float[] {0, 10, 10});

            // Past the splash the game asks for the server's state, and says there what the getters told it.
            for (int frame = 0; frame < 200; ++frame) GameRenderer.nativeStep(1f / 60);
            server.setSoTimeout(30000);
            try (Socket game = server.accept()) {
                String request = new BufferedReader(new InputStreamReader(game.getInputStream())).readLine();
                String device = "&platform=91&SystemName=android&MacAddress=%E6%9C%BA%F0%9F%98%80&feature=100&VersionKey=12";
                check(request.contains(device), request);
            }
        }

        GameRenderer.nativeOnPause();
        GameRenderer.nativeOnResume();
        RunCoutem("closeMusic");
        RunCoutem("no such command");
        RunCoutem("openMusic");
        check(ChannelActivity.heard.equals(List.of("pause", "music off", "music on")), ChannelActivity.heard);
    }

    private static void removeAll(Path folder) {
        try (Stream<Path> inside = Files.walk(folder)) {
            inside.sorted(Comparator.reverseOrder()).forEach(path -> path.toFile().delete());
        } catch (IOException failure) {
            System.err.println("cannot remove " + folder + ": " + failure);
        }
    }

    private static void check(boolean condition, Object seen) {
        if (!condition) throw new AssertionError(seen);
    }
}
