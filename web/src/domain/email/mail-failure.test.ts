import { expect, it } from "vitest";
import { mailFailureText } from "./mail-failure";

// What the outbox holds after a failed send, as the transport stores it, and what the mail screens say of it.
it.each([
  [
    "Could not resolve host: nowhere.invalid",
    "No mail server named nowhere.invalid was found — check the server's name.",
  ],
  [
    "the mail server did not answer within 10s: Connection timed out after 10001 milliseconds",
    "Nothing answered at that address and port — check the server and the port.",
  ],
  [
    "Failed to connect to 127.0.0.1 port 1 after 0 ms: Couldn't connect to server",
    "The connection was refused at that address and port — check the port, and that the mail server is running.",
  ],
  [
    "Failed to connect to mail.example port 25 after 2 ms: Connection refused",
    "The connection was refused at that address and port — check the port, and that the mail server is running.",
  ],
  [
    "the mail server did not answer within 1s: Operation timed out after 1000 milliseconds with 0 bytes received",
    "The mail server took too long to answer.",
  ],
  ["the mail server did not finish within 60s", "The mail server took too long to answer."],
  [
    "(resent) the mail server took the whole message but did not confirm it within 600s, so it may have arrived",
    "May have arrived",
  ],
  ["timed out after the whole request was sent — the service may have accepted it", "May have arrived"],
  [
    "the mail server does not offer STARTTLS, so nothing was sent",
    "A secure connection to the mail server could not be made — check the encryption and the port.",
  ],
  // What went wrong with the certificate helps whoever set the server up.
  [
    "SSL certificate problem: unable to get local issuer certificate",
    "A secure connection to the mail server could not be made — check the encryption and the port. (SSL certificate problem: unable to get local issuer certificate)",
  ],
  // The server's own answer stays beside what it means, said as the server's.
  [
    "535 5.7.8 Authentication credentials invalid",
    "The mail server refused the sign-in — check the username and password. The mail server said: “535 5.7.8 Authentication credentials invalid”",
  ],
  ["Login denied", "The mail server refused the sign-in — check the username and password."],
  [
    "550 5.1.1 no such mailbox here",
    "The mail server refused the recipient's address. The mail server said: “550 5.1.1 no such mailbox here”",
  ],
  [
    "553 5.1.8 <till@nowhere.example>: Sender address rejected: Domain not found",
    "The mail server refused the sender's address. The mail server said: “553 5.1.8 <till@nowhere.example>: Sender address rejected: Domain not found”",
  ],
  [
    "550 mailbox unavailable",
    "The mail server refused the message. The mail server said: “550 mailbox unavailable”",
  ],
  [
    "451 4.3.0 try again later",
    "The mail server asked to try again later. The mail server said: “451 4.3.0 try again later”",
  ],
  // A message resent after failing keeps its earlier failure behind a mark.
  [
    "(resent) Could not resolve host: mx.example",
    "No mail server named mx.example was found — check the server's name.",
  ],
  // Anything else is the native side's own sentence, or comes as it is.
  [
    "the attached document is no longer held (stripped by retention)",
    "the attached document is no longer held (stripped by retention)",
  ],
])("%s", (stored, shown) => {
  expect(mailFailureText(stored)).toBe(shown);
});

it("names who cancelled a message, and shows no staff id for someone it does not know", () => {
  const roster = new Map([["01a2d166-4c1e-4b5a-9d2f-7e3b8c9a0f11", "Nino Beridze"]]);
  const nameOf = (id: string) => roster.get(id);
  expect(mailFailureText("cancelled by 01a2d166-4c1e-4b5a-9d2f-7e3b8c9a0f11", nameOf)).toBe(
    "Cancelled by Nino Beridze.",
  );
  expect(mailFailureText("cancelled by 5f0c2a1e-0000-4000-8000-000000000000", nameOf)).toBe("");
});
