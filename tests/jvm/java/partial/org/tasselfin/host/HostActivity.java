package org.tasselfin.host;

/**
 * A host activity for tests that lacks openStore, getAndroidDensity and
 * cancelLocalNotification, and has no natives: the bridge must skip what is missing.
 */
public final class HostActivity {
  private static final StringBuilder CALLS = new StringBuilder();

  private HostActivity() {}

  public static void saveImage(String path) {
    add("saveImage " + path);
  }

  public static void tweet(String text, String path) {
    add("tweet " + path + " " + text);
  }

  public static void setLocalNotification(String text, int delay, int id) {
    add("setLocalNotification " + id + " " + delay + " " + text);
  }

  /** The same name with another signature must not be taken for the real one. */
  public static void cancelLocalNotification(String id) {
    add("cancelLocalNotification(String) " + id);
  }

  public static synchronized String recorded() {
    return CALLS.toString();
  }

  private static synchronized void add(String call) {
    if (CALLS.length() > 0) CALLS.append('\n');
    CALLS.append(call);
  }
}
