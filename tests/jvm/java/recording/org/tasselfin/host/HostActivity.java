package org.tasselfin.host;

import java.util.ArrayList;
import java.util.List;

/**
 * A host activity for tests: the same class path and methods as the desktop host, but every
 * call is only recorded (with the name of the calling thread), and the test reads the record.
 */
public final class HostActivity {
  private static final List<String> CALLS = new ArrayList<>();
  private static volatile int saveImageDelayMillis = 0;

  private HostActivity() {}

  static native void nativeSetBool(String key, boolean value);

  static native void nativeStoreSuccess(String identifier, String transaction);

  /** The store's part of the activity: each call recorded, each answer given by the test. */
  public static void startStore(String identifiers) {
    add("startStore " + identifiers);
  }

  public static void purchase(String identifier) {
    add("purchase " + identifier);
  }

  public static void finishTransaction(String transaction) {
    add("finishTransaction " + transaction);
  }

  public static void redeliverTransactions() {
    add("redeliverTransactions");
  }

  /** A success as a billing library gives it: from a thread of its own; returns once given. */
  public static void answerFromBillingThread(String identifier, String transaction)
      throws InterruptedException {
    Thread billing =
        new Thread(() -> nativeStoreSuccess(identifier, transaction), "host-billing");
    billing.start();
    billing.join();
  }

  public static void saveImage(String path) {
    add("saveImage " + path);
    final int delay = saveImageDelayMillis;
    if (delay == 0) {
      nativeSetBool("SaveImageFlag", true);
    } else if (delay > 0) {
      // As a gallery would: the flag comes later, from a thread of the host's own.
      Thread later = new Thread(() -> {
        try {
          Thread.sleep(delay);
        } catch (InterruptedException e) {
          return;
        }
        nativeSetBool("SaveImageFlag", true);
      }, "host-gallery");
      later.setDaemon(true);
      later.start();
    }
  }

  /** 0: the flag is set at once (default); above 0: after that many ms; below 0: never. */
  public static void setSaveImageDelay(int millis) {
    saveImageDelayMillis = millis;
  }

  public static void tweet(String text, String path) {
    add("tweet " + path + " " + text);
  }

  public static void openStore() {
    add("openStore");
  }

  public static void setLocalNotification(String text, int delay, int id) {
    add("setLocalNotification " + id + " " + delay + " " + text);
  }

  public static void cancelLocalNotification(int id) {
    add("cancelLocalNotification " + id);
  }

  public static float getAndroidDensity() {
    add("getAndroidDensity");
    return 2.5f;
  }

  /** The record so far, one call a line, each ending with " @thread-name". */
  public static String recorded() {
    synchronized (CALLS) {
      return String.join("\n", CALLS);
    }
  }

  public static void throwing() {
    throw new IllegalStateException("thrown on purpose");
  }

  private static void add(String call) {
    synchronized (CALLS) {
      CALLS.add(call + " @" + Thread.currentThread().getName());
    }
  }
}
