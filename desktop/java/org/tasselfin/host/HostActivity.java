package org.tasselfin.host;

import java.io.BufferedWriter;
import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.StandardCopyOption;
import java.nio.file.StandardOpenOption;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.Timer;
import java.util.TimerTask;
import java.util.TreeMap;

/**
 * The host activity of the desktop: the platform services that the native library reaches
 * through JNI, as static methods. Pictures are copied into the data folder's "Pictures",
 * shares are recorded, the store page opens through the engine's URL opener, and local
 * notifications are kept in the data folder and shown (notify-send, else stderr) when one
 * falls due while the game runs. Every call is printed on standard output as one line (line
 * breaks in texts become spaces).
 *
 * Settings come as system properties from the process that created the VM:
 * tasselfin.dataDir (the writable folder), tasselfin.storeUrl, tasselfin.density.
 */
public final class HostActivity {
  private static final String DEFAULT_STORE_URL = "https://tasselfin.org/store";
  private static final Object LOCK = new Object();
  private static final Map<Integer, Scheduled> SCHEDULE = new TreeMap<>();
  private static final Map<Integer, TimerTask> TASKS = new TreeMap<>();
  private static Timer timer;
  private static boolean loaded;

  private HostActivity() {}

  /** Registered by the engine: sets a bool in its key-value store and flushes it. */
  static native void nativeSetBool(String key, boolean value);

  /** Registered by the engine: hands a web address to its URL opener. */
  static native boolean nativeOpenURL(String url);

  public static void saveImage(String path) {
    print("host: saveImage " + path);
    Path source = Paths.get(path);
    Path pictures = dataDir().resolve("Pictures");
    try {
      Files.createDirectories(pictures);
      // A gallery keeps every picture, so each copy gets a name of its own.
      Path target =
          pictures.resolve(System.currentTimeMillis() + "-" + source.getFileName().toString());
      Files.copy(source, target, StandardCopyOption.REPLACE_EXISTING);
    } catch (IOException | RuntimeException e) {
      System.err.println("host: cannot store " + path + ": " + e.getMessage());
      return;
    }
    // Only a picture that was really stored is reported as saved.
    nativeSetBool("SaveImageFlag", true);
  }

  public static void tweet(String text, String path) {
    print("host: tweet " + path + " " + oneLine(text));
    append("shares.txt", path + "\t" + oneLine(text));
  }

  public static void openStore() {
    print("host: openStore");
    nativeOpenURL(System.getProperty("tasselfin.storeUrl", DEFAULT_STORE_URL));
  }

  public static void setLocalNotification(String text, int delay, int id) {
    print("host: setLocalNotification " + id + " " + delay + " " + oneLine(text));
    long due = System.currentTimeMillis() / 1000L + delay;
    synchronized (LOCK) {
      load();
      cancelTask(id);
      SCHEDULE.put(id, new Scheduled(due, oneLine(text)));
      arm(id, SCHEDULE.get(id));
      save();
    }
  }

  public static void cancelLocalNotification(int id) {
    print("host: cancelLocalNotification " + id);
    synchronized (LOCK) {
      load();
      cancelTask(id);
      if (SCHEDULE.remove(id) != null) save();
    }
  }

  public static float getAndroidDensity() {
    print("host: getAndroidDensity");
    try {
      float density = Float.parseFloat(System.getProperty("tasselfin.density", "1.0"));
      return density > 0 ? density : 1.0f;
    } catch (NumberFormatException e) {
      return 1.0f;
    }
  }

  // --- notifications kept in the data folder ------------------------------------------------

  private static final class Scheduled {
    final long due;
    final String text;

    Scheduled(long due, String text) {
      this.due = due;
      this.text = text;
    }
  }

  private static Path scheduleFile() {
    return dataDir().resolve("notifications.txt");
  }

  private static void load() {
    if (loaded) return;
    loaded = true;
    try {
      for (String line : Files.readAllLines(scheduleFile(), StandardCharsets.UTF_8)) {
        String[] parts = line.split("\t", 3);
        if (parts.length != 3) continue;
        try {
          int id = Integer.parseInt(parts[0]);
          Scheduled s = new Scheduled(Long.parseLong(parts[1]), parts[2]);
          // One that fell due while the game was not running is over.
          if (s.due * 1000L < System.currentTimeMillis()) continue;
          SCHEDULE.put(id, s);
          arm(id, s);
        } catch (NumberFormatException e) {
          // A damaged line is dropped; the rest of the schedule stands.
        }
      }
    } catch (IOException e) {
      // No schedule yet.
    }
  }

  private static void save() {
    List<String> lines = new ArrayList<>();
    for (Map.Entry<Integer, Scheduled> e : SCHEDULE.entrySet()) {
      lines.add(e.getKey() + "\t" + e.getValue().due + "\t" + e.getValue().text);
    }
    try {
      Files.createDirectories(dataDir());
      Path temporary = dataDir().resolve("notifications.txt.tmp");
      Files.write(temporary, lines, StandardCharsets.UTF_8);
      Files.move(temporary, scheduleFile(), StandardCopyOption.REPLACE_EXISTING,
          StandardCopyOption.ATOMIC_MOVE);
    } catch (IOException e) {
      System.err.println("host: cannot keep the notifications: " + e.getMessage());
    }
  }

  private static void arm(final int id, final Scheduled s) {
    long delayMillis = Math.max(0L, s.due * 1000L - System.currentTimeMillis());
    if (timer == null) timer = new Timer("host-notifications", true);
    TimerTask task = new TimerTask() {
      @Override
      public void run() {
        synchronized (LOCK) {
          TASKS.remove(id);
          if (SCHEDULE.get(id) != s) return;
          SCHEDULE.remove(id);
          save();
        }
        show(s.text);
      }
    };
    TASKS.put(id, task);
    timer.schedule(task, delayMillis);
  }

  private static void cancelTask(int id) {
    TimerTask task = TASKS.remove(id);
    if (task != null) task.cancel();
  }

  private static void show(String text) {
    System.err.println("host: notification " + text);
    try {
      new ProcessBuilder("notify-send", "tasselfin", text)
          .redirectOutput(ProcessBuilder.Redirect.DISCARD)
          .redirectError(ProcessBuilder.Redirect.DISCARD)
          .start();
    } catch (IOException e) {
      // No notification daemon on this desktop: the line on stderr is all there is.
    }
  }

  // --- helpers ---------------------------------------------------------------------------------

  private static Path dataDir() {
    String dir = System.getProperty("tasselfin.dataDir");
    if (dir == null || dir.isEmpty()) dir = System.getProperty("user.home") + File.separator
        + ".local/share/tasselfin";
    return Paths.get(dir);
  }

  private static String oneLine(String text) {
    return text == null ? "" : text.replace('\n', ' ').replace('\r', ' ').replace('\t', ' ');
  }

  private static void append(String name, String line) {
    try {
      Files.createDirectories(dataDir());
      try (BufferedWriter out = Files.newBufferedWriter(dataDir().resolve(name),
               StandardCharsets.UTF_8, StandardOpenOption.CREATE, StandardOpenOption.APPEND)) {
        out.write(line);
        out.newLine();
      }
    } catch (IOException e) {
      System.err.println("host: cannot record to " + name + ": " + e.getMessage());
    }
  }

  private static void print(String line) {
    synchronized (System.out) {
      System.out.println(line);
      System.out.flush();
    }
  }
}
