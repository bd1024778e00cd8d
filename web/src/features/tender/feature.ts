import type { Feature } from "@/domain/feature";
import { fill } from "@/domain/offers";
import { slots } from "@/domain/slots";
import { PaymentPanel } from "./payment-panel";

export const feature: Feature = { offers: [fill(slots.paymentPanel, PaymentPanel)] };
